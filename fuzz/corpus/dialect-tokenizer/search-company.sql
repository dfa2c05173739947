SELECT * FROM (
SELECT codigo_empresa "Código", razao_social "Razão Social" FROM velso_fis.empresa UNION SELECT 0, '<Todas>' FROM dual ORDER BY "Código"
)
/* Clausula WHERE */
/* Clausula ORDER BY */