-- Cattle settlements: the entry NF-e that brought the cattle in, and the number of the early
-- slaughter incentive map (Precoce MS) the settlement entered.
CREATE TABLE ZORVA_PEC.ACERTO (
    ID_ACERTO             NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA        NUMBER(4),
    ID_NOTA_FISCAL        NUMBER(10),
    NUMERO_MAPA_PRECOCE   VARCHAR2(30)
);
