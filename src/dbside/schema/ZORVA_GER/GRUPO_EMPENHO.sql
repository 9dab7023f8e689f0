-- Groups of commitments (the finance module's account groups). TIPO: 'R' revenue, 'D' expense,
-- 'I' non-operating; only 'D' and 'I' ones are payable.
CREATE TABLE ZORVA_GER.GRUPO_EMPENHO (
    CODIGO_GRUPO_EMPENHO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO             VARCHAR2(100),
    TIPO                  VARCHAR2(1)
);
