SELECT X.* FROM (
SELECT p.codigo_produto "Código Produto", p.descricao "Descrição" FROM velso_ven.produto p, velso_ven.linha l WHERE l.sequencial_linha = p.sequencial_linha AND l.codigo_linha = 10 UNION SELECT '0', '<Todos>' FROM dual ORDER BY "Código Produto"
) X
WHERE UPPER(X."Descrição") LIKE UPPER('%alc%')
ORDER BY 2 DESC