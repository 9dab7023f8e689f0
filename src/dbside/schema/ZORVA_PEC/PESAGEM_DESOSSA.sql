-- Deboning weighings of a production order.
CREATE TABLE ZORVA_PEC.PESAGEM_DESOSSA (
    ID_PESAGEM_DESOSSA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ORDEM_PRODUCAO   NUMBER(10),
    DATA_MOVIMENTO      DATE,
    -- The weight of the deboning weighing.
    PESO  NUMBER(15,3)
);
