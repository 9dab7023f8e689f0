-- Card transactions of an order, as the acquirer answered them (the last one counts).
CREATE TABLE ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO (
    ID_HISTORICO_TRANSACAO_CARTAO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PEDIDO                  NUMBER(10) NOT NULL,
    BANDEIRA                       VARCHAR2(30),
    CODIGO_AUTORIZACAO             VARCHAR2(20),
    -- The checkout's answers: operation ('F' pre-authorisation), when, until when the
    -- authorisation holds, the amount and the status code.
    OPERACAO                       VARCHAR2(1),
    DATA                           DATE,
    VIGENCIA_AUTORIZACAO           DATE,
    VALOR                          NUMBER(15,2),
    STATUS                         NUMBER(2),
    -- When the step happened at the provider, and the payment link's address.
    DATA_EVENTO                    DATE,
    LINK_PREAUTORIZACAO            VARCHAR2(500)
);
