-- The municipalities where a manifest's cargo is loaded (one row per loading place).
CREATE TABLE ZORVA_FIS.MDFE_LOCAL_CARREGAMENTO (
    ID_MDFE_LOCAL_CARREGAMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE                     NUMBER(10) NOT NULL,
    MUNICIPIO_CODIGO            NUMBER(7),
    MUNICIPIO_NOME              VARCHAR2(100)
);
