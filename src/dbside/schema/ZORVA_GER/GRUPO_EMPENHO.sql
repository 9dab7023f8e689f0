-- Account groups: TIPO 'R' revenue, 'I' non-operating, 'D' expense ...
CREATE TABLE ZORVA_GER.GRUPO_EMPENHO (
    CODIGO_GRUPO_EMPENHO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO             VARCHAR2(100),
    TIPO                  VARCHAR2(1)
);
