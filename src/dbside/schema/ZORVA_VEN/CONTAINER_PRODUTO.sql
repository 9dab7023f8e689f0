-- The order items a container carries, with their export registration and drawback act.
CREATE TABLE ZORVA_VEN.CONTAINER_PRODUTO (
    ID_CONTAINER_PRODUTO    NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_CONTAINER    NUMBER(10),
    SEQUENCIAL_ITEM_PEDIDO  NUMBER(10) NOT NULL,
    DRAWBACK                VARCHAR2(20),
    NUMERO_RE               VARCHAR2(20)
);
