SELECT 'abc;
/
