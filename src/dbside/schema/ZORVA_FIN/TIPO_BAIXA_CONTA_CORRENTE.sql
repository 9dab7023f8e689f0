-- The bank accounts a settlement type may credit; a type without rows here may credit any account.
CREATE TABLE ZORVA_FIN.TIPO_BAIXA_CONTA_CORRENTE (
    CODIGO_TIPO_BAIXA          NUMBER(10) NOT NULL,
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10) NOT NULL,
    PRIMARY KEY (CODIGO_TIPO_BAIXA, SEQUENCIAL_CONTA_CORRENTE)
);
