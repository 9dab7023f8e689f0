-- The products an outgoing note's items shipped (the invoiced product may differ from the
-- ordered one).
CREATE TABLE ZORVA_VEN.ITEM_SAIDA_PRODUTO (
    ID_ITEM_SAIDA_PRODUTO           NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA                 NUMBER(10) NOT NULL,
    ID_ITEM_NOTA                    NUMBER(10),
    SEQUENCIAL_PRODUTO              NUMBER(10),
    SEQUENCIAL_PRODUTO_FATURAMENTO  NUMBER(10),
    -- The unit (else the product's), quantity, unit price and weight of the item.
    CODIGO_UNIDADE_MEDIDA  NUMBER(10),
    QUANTIDADE             NUMBER(15,3),
    VALOR_UNITARIO         NUMBER(15,4),
    PESO                   NUMBER(15,3)
);
