-- Cities. CODIGO is the code the users type; CODIGO_MUNICIPIO_IBGE the official one.
CREATE TABLE ZORVA_FIN.CIDADE (
    ID_CIDADE              NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO                 NUMBER(10),
    DESCRICAO              VARCHAR2(60),
    UF                     VARCHAR2(2),
    CODIGO_MUNICIPIO_IBGE  NUMBER(7),
    -- The city's position.
    LATITUDE   VARCHAR2(20),
    LONGITUDE  VARCHAR2(20)
);
CREATE INDEX ZORVA_FIN.IX_CIDADE_CODIGO ON ZORVA_FIN.CIDADE (CODIGO);
