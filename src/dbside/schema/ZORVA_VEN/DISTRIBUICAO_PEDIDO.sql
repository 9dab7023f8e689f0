-- Grouping orders: one order invoiced for several sales orders of a client.
CREATE TABLE ZORVA_VEN.DISTRIBUICAO_PEDIDO (
    ID_DISTRIBUICAO_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PEDIDO       NUMBER(10) NOT NULL
);
