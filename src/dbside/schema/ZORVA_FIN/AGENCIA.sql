-- Bank agencies; an account belongs to the bank of its agency.
CREATE TABLE ZORVA_FIN.AGENCIA (
    SEQUENCIAL_AGENCIA  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_BANCO    NUMBER(5),
    NOME            VARCHAR2(100),
    -- The agency's own number at its bank, as printed on cheques.
    CODIGO_AGENCIA  VARCHAR2(10)
);
