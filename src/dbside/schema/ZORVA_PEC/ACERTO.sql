-- Cattle settlements: the entry NF-e that brought the cattle in, and the number of the early
-- slaughter incentive map (Precoce MS) the settlement entered.
CREATE TABLE ZORVA_PEC.ACERTO (
    ID_ACERTO             NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA        NUMBER(4),
    ID_NOTA_FISCAL        NUMBER(10),
    NUMERO_MAPA_PRECOCE   VARCHAR2(30),
    -- The cattle purchase order the settlement belongs to; ENCERRADO 1 once it is closed.
    ID_ORDEM_COMPRA_GADO         NUMBER(10),
    ENCERRADO                    NUMBER(1),
    -- The return invoices of the settlement (outgoing and incoming notes).
    SEQ_NOTA_SAIDA_DEVOLUCAO     NUMBER(10),
    SEQ_NOTA_ENTRADA_DEVOLUCAO   NUMBER(10)
);
