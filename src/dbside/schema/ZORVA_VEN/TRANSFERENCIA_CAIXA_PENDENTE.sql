-- Boxes on their way between the local and the master database, kept in the local database:
-- one row per box from the start of its transfer until the box stands in exactly one of the two
-- (LINK_COPIA: where its copy goes, "LOCAL" or "REMOTO"). A row that an interrupted transfer
-- left behind is completed or undone before the next transfer.
CREATE TABLE ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE (
    ID_ITEM_PEDIDO_LOTE         NUMBER(10) NOT NULL,
    LINK_COPIA                  VARCHAR2(10) NOT NULL,
    ID_ITEM_PEDIDO_LOTE_ORIGEM  NUMBER(10),
    NUMERO_CAIXA                NUMBER(15),
    SEQUENCIAL_ITEM_ORIGEM      NUMBER(10),
    SEQUENCIAL_ITEM_DESTINO     NUMBER(10),
    SEQUENCIAL_PEDIDO_ORIGEM    NUMBER(10),
    SEQUENCIAL_PEDIDO_DESTINO   NUMBER(10),
    APAGA_CONSISTENCIA          NUMBER(1),
    RECALCULA_ORIGEM            NUMBER(1),
    PRIMARY KEY (ID_ITEM_PEDIDO_LOTE, LINK_COPIA)
);
