-- The cargo insurance of a manifest. RESPONSAVEL_SEGURO: 4 the emitter, 5 the contracting party
-- (written 1 and 2 in the layout).
CREATE TABLE ZORVA_FIS.MDFE_SEGURO (
    ID_MDFE_SEGURO      NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE             NUMBER(10) NOT NULL,
    RESPONSAVEL_SEGURO  NUMBER(1),
    CNPJ_RESPONSAVEL    VARCHAR2(14),
    NOME_SEGURADORA     VARCHAR2(30),
    CNPJ_SEGURADORA     VARCHAR2(14),
    NUMERO_APOLICE      VARCHAR2(20)
);
