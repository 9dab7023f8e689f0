-- The freight operation codes (CIOT) of a manifest with the CNPJ of who registered each.
CREATE TABLE ZORVA_FIS.MDFE_CIOT (
    ID_MDFE_CIOT           NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE                NUMBER(10) NOT NULL,
    REGISTRO_CIOT          VARCHAR2(12),
    CNPJ_RESPONSAVEL_CIOT  VARCHAR2(14)
);
