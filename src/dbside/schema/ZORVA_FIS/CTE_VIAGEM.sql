-- Trips from which CT-es are generated.
CREATE TABLE ZORVA_FIS.CTE_VIAGEM (
    ID_CTE_VIAGEM  NUMBER(10) NOT NULL PRIMARY KEY,
    DATA_EMISSAO   DATE,
    DATA_SAIDA     DATE,
    -- 1: the trip is made by a subcontracted carrier.
    SUBCONTRATACAO NUMBER(1)
);
