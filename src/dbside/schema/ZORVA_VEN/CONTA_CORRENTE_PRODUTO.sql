-- Product current accounts: the entries a reclassification draws items from.
CREATE TABLE ZORVA_VEN.CONTA_CORRENTE_PRODUTO (
    SEQ_CONTA_CORRENTE  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PRODUTO  NUMBER(10)
);
