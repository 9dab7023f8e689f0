-- Further point-of-sale settings of a company.
CREATE TABLE ZORVA_PDV.PARAMETRO_EMPRESA (
    CODIGO_EMPRESA                NUMBER(4) NOT NULL PRIMARY KEY,
    SAT_ID_MODELO_DOCUMENTO       NUMBER(10)
);
