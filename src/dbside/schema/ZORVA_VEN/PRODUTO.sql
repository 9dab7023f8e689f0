-- Products sold: the units per box and whether shipments are counted (for sales by the box).
CREATE TABLE ZORVA_VEN.PRODUTO (
    SEQUENCIAL_PRODUTO             NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_PRODUTO                 VARCHAR2(60),
    QUANTIDADE_EMBALAGEM           NUMBER(10),
    APURACAO_QUANTIDADE_EXPEDIDA   NUMBER(1),
    -- Description; 1 when the loading list ships the composition of the product.
    DESCRICAO                      VARCHAR2(250),
    ROMANEIO_COMPOSICAO            NUMBER(1)
);
