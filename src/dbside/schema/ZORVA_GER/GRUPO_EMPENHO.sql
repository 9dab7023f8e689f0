-- Groups of commitments. TIPO: D expenses, I non-operating, others not payable.
-- Account groups: TIPO 'R' revenue, 'I' non-operating, 'D' expense ...
CREATE TABLE ZORVA_GER.GRUPO_EMPENHO (
    ID_GRUPO_EMPENHO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO         VARCHAR2(60),
    TIPO              VARCHAR2(1),
    CODIGO_GRUPO_EMPENHO  NUMBER(10) NOT NULL PRIMARY KEY
);
