-- What an exported order item carries: goods bought on an entry note (indirect export) or sold on
-- an outgoing note (export by lot), with the export registration and quantity.
CREATE TABLE ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO (
    ID_ITEM_PEDIDO_EXPORTACAO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_ITEM_PEDIDO     NUMBER(10) NOT NULL,
    SEQUENCIAL_NOTA_ENTRADA    NUMBER(10),
    SEQUENCIAL_NOTA_SAIDA      NUMBER(10),
    NUMERO_RE                  VARCHAR2(20),
    QUANTIDADE_EXPORTADA       NUMBER(15,4)
);
