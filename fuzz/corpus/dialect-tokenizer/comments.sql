-- first
SELECT /* inside */ 1 -- after
  FROM DUAL -- ':x' '--
