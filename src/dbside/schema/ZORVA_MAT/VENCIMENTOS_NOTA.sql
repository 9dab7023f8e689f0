-- Due dates of an inbound invoice, each paid by a payable title.
CREATE TABLE ZORVA_MAT.VENCIMENTOS_NOTA (
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10),
    DATA_VENCIMENTO          DATE,
    VALOR                    NUMBER(15,2),
    -- What was paid of this due date.
    VALOR_PAGO               NUMBER(15,2)
);
