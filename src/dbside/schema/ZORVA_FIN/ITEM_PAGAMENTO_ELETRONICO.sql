-- A modality row sent in a bank's remittance file; RETORNO is what the bank's return file said
-- of it ("O" paid, "R" rejected).
CREATE TABLE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (
    ID_ITEM_PAGAMENTO_ELETRONICO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TITULO_PAGAR_MODALIDADE    NUMBER(10),
    RETORNO                       VARCHAR2(1)
);
