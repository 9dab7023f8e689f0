-- Components of the transport service value that a CT-e may carry, each tied to the material
-- (service item) that names it.
CREATE TABLE ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE (
    ID_CTE_COMPONENTE_TRANSPORTE  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_MATERIAL               NUMBER(10) NOT NULL
);
