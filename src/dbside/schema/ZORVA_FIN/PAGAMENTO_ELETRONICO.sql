-- An electronic payment sent to a paying bank in a remittance file.
CREATE TABLE ZORVA_FIN.PAGAMENTO_ELETRONICO (
    SEQUENCIAL_PAGAMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PAGAMENTO      NUMBER(10)
);
