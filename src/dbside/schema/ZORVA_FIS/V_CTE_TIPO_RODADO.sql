-- The wheel type of the CT-e layout's road vehicle for each code in use (00 not applicable,
-- 01 truck, 02 toco, 03 tractor unit, 04 van, 05 utility, 06 others).
CREATE OR REPLACE VIEW ZORVA_FIS.V_CTE_TIPO_RODADO AS
SELECT DISTINCT LPAD(E.TIPO_RODADO, 2, '0') CODIGO,
       CASE E.TIPO_RODADO WHEN 0 THEN 'Não Aplicável' WHEN 1 THEN 'Truck' WHEN 2 THEN 'Toco' WHEN 3 THEN 'Cavalo Mecânico'
            WHEN 4 THEN 'VAN' WHEN 5 THEN 'Utilitário' WHEN 6 THEN 'Outros' END DESCRICAO
  FROM ZORVA_FRO.EQUIPAMENTO E
 WHERE E.TIPO_RODADO BETWEEN 0 AND 6;
