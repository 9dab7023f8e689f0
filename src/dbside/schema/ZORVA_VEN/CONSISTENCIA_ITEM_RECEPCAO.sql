-- Reception consistency of the boxes of an order (orders whose category asks for it).
CREATE TABLE ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO (
    ID_CONSISTENCIA_ITEM_RECEPCAO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_CAIXA                   NUMBER(15),
    SEQUENCIAL_PEDIDO              NUMBER(10),
    -- The company the received box came from, and the lot it became here.
    CODIGO_EMPRESA_ORIGEM  NUMBER(4),
    ID_LOTE_ENTRADA        NUMBER(10)
);
