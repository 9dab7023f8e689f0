-- Tax classifications: NCM and CEST codes, as written (with dots).
CREATE TABLE ZORVA_PDV.CLASSIFICACAO_FISCAL (
    ID_CLASSIFICACAO_FISCAL       NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_NCM                    VARCHAR2(12),
    CODIGO_CEST                   VARCHAR2(10)
);
