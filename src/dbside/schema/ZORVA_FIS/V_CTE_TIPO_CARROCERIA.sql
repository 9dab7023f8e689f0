-- The body type of the CT-e layout's road vehicle for each code in use (00 not applicable,
-- 01 open, 02 closed, 03 bulk, 04 container carrier, 05 sider).
CREATE OR REPLACE VIEW ZORVA_FIS.V_CTE_TIPO_CARROCERIA AS
SELECT DISTINCT LPAD(E.TIPO_CARROCERIA, 2, '0') CODIGO,
       CASE E.TIPO_CARROCERIA WHEN 0 THEN 'Não Aplicável' WHEN 1 THEN 'Aberta' WHEN 2 THEN 'Fechada/Baú' WHEN 3 THEN 'Granelera'
            WHEN 4 THEN 'Porta Container' WHEN 5 THEN 'Sider' END DESCRICAO
  FROM ZORVA_FRO.EQUIPAMENTO E
 WHERE E.TIPO_CARROCERIA BETWEEN 0 AND 5;
