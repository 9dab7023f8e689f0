-- Who created a receivable title and when: the database fills them in for a row written without.
-- A title typed by hand (MANUAL 1) in a company that has such titles approved, written without an
-- approval state, starts pending ('P'): editable, and without boleto until it is approved.
CREATE TRIGGER ZORVA_FIN.TITULO_RECEBER_TG_CRIACAO AFTER INSERT ON ZORVA_FIN.TITULO_RECEBER
FOR EACH ROW
BEGIN
    UPDATE ZORVA_FIN.TITULO_RECEBER
       SET USUARIO_CRIACAO = NVL(USUARIO_CRIACAO, USER), DATA_CRIACAO = NVL(DATA_CRIACAO, SYSDATE),
           SITUACAO_APROVACAO =
               CASE WHEN MANUAL = 1 AND SITUACAO_APROVACAO IS NULL
                         AND EXISTS (SELECT 1 FROM ZORVA_FIN.PARAMETROS P
                                      WHERE P.CODIGO_EMPRESA = NEW.CODIGO_EMPRESA AND P.OBRIG_APROV_RECEBER_MANUAIS = 1)
                    THEN 'P' ELSE SITUACAO_APROVACAO END
     WHERE SEQUENCIAL_TITULO_RECEBER = NEW.SEQUENCIAL_TITULO_RECEBER;
END;
