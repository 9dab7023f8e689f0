-- Ids of the links of a goods return to its re-invoicing orders.
CREATE SEQUENCE ZORVA_VEN.SQ_DEVOLUCAO_PEDIDO_REFATURADO START WITH 1 INCREMENT BY 1;
