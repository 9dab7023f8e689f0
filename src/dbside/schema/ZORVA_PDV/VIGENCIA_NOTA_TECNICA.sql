-- The dates from which each version of a technical note of the electronic documents takes
-- effect, by document model and environment (P production, H homologation). A row without
-- company holds for every company; a row of a company overrides it for that company.
CREATE TABLE ZORVA_PDV.VIGENCIA_NOTA_TECNICA (
    ID_VIGENCIA_NOTA_TECNICA  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_TECNICO            VARCHAR2(20) NOT NULL,
    MODELO_DOCUMENTO          VARCHAR2(2) NOT NULL,
    VERSAO                    NUMBER(5,2) NOT NULL,
    AMBIENTE                  VARCHAR2(1) NOT NULL,
    CODIGO_EMPRESA            NUMBER(4),
    DATA_VIGENCIA             DATE NOT NULL
);
CREATE UNIQUE INDEX ZORVA_PDV.UK_VIGENCIA_NOTA_TECNICA
    ON ZORVA_PDV.VIGENCIA_NOTA_TECNICA (CODIGO_TECNICO, MODELO_DOCUMENTO, VERSAO, AMBIENTE, CODIGO_EMPRESA);
