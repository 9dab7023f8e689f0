-- Payable titles converted into others: each row links a source title to a destination title.
CREATE TABLE ZORVA_FIN.ITEM_CONVERSAO_PAGAR (
    SEQUENCIAL_CONVERSAO      NUMBER(10) NOT NULL,
    SEQUENCIAL_TITULO_ORIGEM  NUMBER(10),
    SEQUENCIAL_TITULO_DESTINO NUMBER(10),
    -- The part of the source title the conversion took.
    VALOR_CONVERTIDO          NUMBER(15,2)
);
