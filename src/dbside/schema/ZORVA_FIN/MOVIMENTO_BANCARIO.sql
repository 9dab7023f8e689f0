-- Movements of the bank accounts: a receipt credited to an account.
CREATE TABLE ZORVA_FIN.MOVIMENTO_BANCARIO (
    SEQUENCIAL_MOVIMENTO       NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10),
    DATA_MOVIMENTO             DATE,
    ESPECIE                    VARCHAR2(5),
    DOCUMENTO                  NUMBER(15),
    -- "C" once reconciled with the bank statement.
    SITUACAO                   VARCHAR2(1)
);
