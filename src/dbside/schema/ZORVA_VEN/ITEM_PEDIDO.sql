-- Items of a sales order, with the drawback act that covers an exported item.
CREATE TABLE ZORVA_VEN.ITEM_PEDIDO (
    SEQUENCIAL_ITEM_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PEDIDO           NUMBER(10),
    NUMERO_DRAWNBACK        VARCHAR2(20),
    SEQUENCIAL_PRODUTO      NUMBER(10),
    CODIGO_MATERIAL         NUMBER(10),
    -- The product current account an item was drawn from (a reclassified item).
    SEQ_CONTA_CORRENTE_ENTRADA  NUMBER(10)
);
