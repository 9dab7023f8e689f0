-- A reversal of settlements: the bank movement it generated, when and by whom.
CREATE TABLE ZORVA_FIN.ESTORNO_PAGAMENTO (
    SEQUENCIAL_ESTORNO    NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_MOVIMENTO  NUMBER(10),
    DATA_ESTORNO          DATE,
    USUARIO               VARCHAR2(30),
    DATA_CRIACAO          DATE,
    OBSERVACAO            VARCHAR2(2000)
);
