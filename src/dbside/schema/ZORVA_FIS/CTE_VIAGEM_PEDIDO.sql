-- Orders of a trip and the CT-e each one became.
CREATE TABLE ZORVA_FIS.CTE_VIAGEM_PEDIDO (
    -- The freight order the trip order serves; one trip order per order.
    ID_CTE_PEDIDO  NUMBER(10) UNIQUE,
    ID_CTE_VIAGEM  NUMBER(10) NOT NULL,
    ID_CTE         NUMBER(10),
    -- The subcontractor's trip contract: CIOT registration and what is deducted from its freight.
    REGISTRO_CIOT             VARCHAR2(30),
    VALOR_SEGURO_SUBCONTRATADO NUMBER(15,2),
    VALOR_PEDAGIO_SUBCONTRATADO NUMBER(15,2),
    VALOR_INSS_SUBCONTRATADO  NUMBER(15,2),
    VALOR_SEST_SENAT_SUBCONTRATADO NUMBER(15,2),
    VALOR_IRRF_SUBCONTRATADO  NUMBER(15,2),
    VALOR_ADIANTAMENTO_SUBCONTRATADO NUMBER(15,2),
    -- The trip order's own key (ZORVA_FIS.SQ_CTE_VIAGEM_PEDIDO), by which its documents, cargo and
    -- previous documents name it; a trip order made by a CT-e import has no freight order.
    ID_CTE_VIAGEM_PEDIDO      NUMBER(10),
    -- What the trip order carries and how much of its CT-e's value it takes.
    QUANTIDADE_CARGA          NUMBER(15,4),
    ID_MODELO_DOCUMENTO       NUMBER(2),
    VALOR_CARGA               NUMBER(15,2),
    PERCENTUAL_UTILIZADO      NUMBER(7,4),
    VALOR_CTE_UTILIZADO       NUMBER(15,2),
    ID_CATEGORIA_CTE          NUMBER(10),
    DATA_PRESTACAO_SERVICO    DATE
);
CREATE INDEX ZORVA_FIS.IX_CTE_VIAGEM_PEDIDO_CTE ON ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE);
CREATE INDEX ZORVA_FIS.IX_CTE_VIAGEM_PEDIDO_VIAGEM ON ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM);
CREATE UNIQUE INDEX ZORVA_FIS.UK_CTE_VIAGEM_PEDIDO ON ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO);
