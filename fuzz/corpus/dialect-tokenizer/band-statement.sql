SELECT tmp.*
  FROM (SELECT pp.descricao,
               pp.valor_inicial,
               pp.valor_final,
               nvl(numero_coluna, row_number() over(ORDER BY pp.valor_inicial)) linha
          FROM velso_ven.param_rel_idade_estoque pp) tmp
 ORDER BY tmp.linha ASC