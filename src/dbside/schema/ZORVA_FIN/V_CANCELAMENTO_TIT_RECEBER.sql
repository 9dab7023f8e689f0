-- Settlements of titles that were cancelled: none is kept by this installation yet, so the view
-- lists the columns the title editor shows and no row.
CREATE OR REPLACE VIEW ZORVA_FIN.V_CANCELAMENTO_TIT_RECEBER AS
SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO TITULO, T.DATA_BAIXA CANCELAMENTO, T.USUARIO_BAIXA USUARIO,
       T.DATA_BAIXA BAIXA, T.VALOR
  FROM ZORVA_FIN.TITULO_RECEBER T
 WHERE 1 = 0;
