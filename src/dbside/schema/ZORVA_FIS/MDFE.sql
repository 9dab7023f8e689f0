-- Electronic cargo manifests (MDF-e): the company and fiscal model of each, as the technical-note
-- look-ups read them (a null model is "58").
CREATE TABLE ZORVA_FIS.MDFE (
    ID_MDFE                  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA           NUMBER(4),
    MODELO_CODIGO_DOCUMENTO  VARCHAR2(2),
    SITUACAO                 VARCHAR2(1),
    INFORMACAO_COMPLEMENTAR  VARCHAR2(4000)
);
