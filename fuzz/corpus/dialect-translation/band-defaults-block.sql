BEGIN
  INSERT INTO VELSO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)
  SELECT p.descricao, p.valor_inicial, p.valor_final
    FROM (SELECT '1 - 15' descricao, 1 valor_inicial, 15 valor_final FROM DUAL UNION ALL SELECT 'Acima de 65 Dias' descricao, 66 valor_inicial, 9999 valor_final FROM DUAL) p
   WHERE NOT EXISTS (SELECT 1 FROM VELSO_VEN.PARAM_REL_IDADE_ESTOQUE)
   ORDER BY p.valor_inicial;
  COMMIT;
END;