SELECT 'a;
/
b' FROM DUAL; -- ;
/* ;
/
*/ SELECT 1 FROM DUAL;
