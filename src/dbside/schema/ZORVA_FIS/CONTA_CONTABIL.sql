-- The chart of accounts of each company; CONTA is the account code (an EMPENHO code).
CREATE TABLE ZORVA_FIS.CONTA_CONTABIL (
    CONTA                NUMBER(10) NOT NULL,
    CODIGO_EMPRESA       NUMBER(4) NOT NULL,
    CONTA_PAI            NUMBER(10),
    POSSUI_CENTRO_CUSTO  NUMBER(1),
    -- The account's key (what settlements store) and its name.
    CODIGO_CONTA_CONTABIL  NUMBER(10),
    DESCRICAO              VARCHAR2(100),
    PRIMARY KEY (CONTA, CODIGO_EMPRESA)
);
