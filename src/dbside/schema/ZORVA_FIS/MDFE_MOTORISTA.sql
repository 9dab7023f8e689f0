-- The drivers of a manifest. SEQUENCIA_EVENTO is the sequence of the driver-inclusion event that
-- added the row after the authorisation; null for the drivers sent with the manifest.
CREATE TABLE ZORVA_FIS.MDFE_MOTORISTA (
    ID_MDFE_MOTORISTA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE            NUMBER(10) NOT NULL,
    ID_ENTIDADE        NUMBER(10),
    NOME               VARCHAR2(60),
    CPF                VARCHAR2(11),
    SEQUENCIA_EVENTO   NUMBER(2)
);
