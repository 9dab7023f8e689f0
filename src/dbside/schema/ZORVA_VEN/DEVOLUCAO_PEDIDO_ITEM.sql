-- The products of a registered goods return: the quantity given back, its discount, reason and
-- type letter, as recorded on the returned order.
CREATE TABLE ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM (
    ID_DEVOLUCAO_PEDIDO_ITEM      NUMBER(10) NOT NULL PRIMARY KEY,
    ID_DEVOLUCAO_PEDIDO           NUMBER(10) NOT NULL,
    SEQUENCIAL_PEDIDO             NUMBER(10) NOT NULL,
    SEQUENCIAL_PRODUTO            NUMBER(10) NOT NULL,
    CODIGO_MOTIVO_DEVOLUCAO       NUMBER(10),
    TIPO_DEVOLUCAO                VARCHAR2(1),
    DESCONTO                      NUMBER(15,2),
    QUANTIDADE_DEVOLVIDA          NUMBER(15,3),
    SEQUENCIAL_PEDIDO_ABATIMENTO  NUMBER(10)
);
