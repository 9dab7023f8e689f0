-- A receivable title that was received, carries collection instructions or had its boleto
-- generated cannot be deleted: its history would be left pointing at nothing.
CREATE TRIGGER ZORVA_FIN.TITULO_RECEBER_TG_EXCLUSAO BEFORE DELETE ON ZORVA_FIN.TITULO_RECEBER
FOR EACH ROW
BEGIN
    SELECT ZORVA_FIN.PKG_TITULO_RECEBER.VERIFICA_EXCLUSAO(OLD.SEQUENCIAL_TITULO_RECEBER);
END;
