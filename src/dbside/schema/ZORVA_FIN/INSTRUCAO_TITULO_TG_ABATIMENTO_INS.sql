-- An instruction that grants an abatement (its type updates the title, changes its value and
-- takes a number: "1.234,50" or "1234,5" as the screens write it) adds the amount to the title's
-- abatement; a title whose receipts and abatement reach its value is settled when its
-- settlement row is written.
CREATE TRIGGER ZORVA_FIN.INSTRUCAO_TITULO_TG_ABATIMENTO_INS AFTER INSERT ON ZORVA_FIN.INSTRUCAO_TITULO
FOR EACH ROW WHEN (NEW.COMPLEMENTO IS NOT NULL)
BEGIN
    UPDATE ZORVA_FIN.TITULO_RECEBER
       SET ABATIMENTO = NVL(ABATIMENTO, 0) + TO_NUMBER(REPLACE(REPLACE(NEW.COMPLEMENTO, '.', ''), ',', '.'))
     WHERE SEQUENCIAL_TITULO_RECEBER = NEW.SEQUENCIAL_TITULO_RECEBER
       AND EXISTS (SELECT 1 FROM ZORVA_FIN.INSTRUCAO_COBRANCA I
                    WHERE I.CODIGO_INSTRUCAO_COBRANCA = NEW.CODIGO_INSTRUCAO_COBRANCA AND I.ATUALIZA_TITULO = 1
                      AND I.CAMPO_MODIFICACAO = 'V' AND I.TIPO_COMPLEMENTO = 'N');
END;
