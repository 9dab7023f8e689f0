-- The states a manifest's trip crosses between its loading and unloading states, in order.
CREATE TABLE ZORVA_FIS.MDFE_UF_PERCURSO (
    ID_MDFE_UF_PERCURSO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE              NUMBER(10) NOT NULL,
    UF                   VARCHAR2(2)
);
