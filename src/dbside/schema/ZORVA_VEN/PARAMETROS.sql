-- Sales and transport parameters of each company: the carrier entity that issues its CT-es
-- and the switches the CT-e screens read.
CREATE TABLE ZORVA_VEN.PARAMETROS (
    CODIGO_EMPRESA                  NUMBER(4) NOT NULL PRIMARY KEY,
    EMITENTE_ID_ENTIDADE            NUMBER(10),
    VALIDA_DADOS_DOC_FISCAL         NUMBER(1),
    OBRIGATORIO_DADOS_DOC_FISCAL    NUMBER(1),
    CTE_VALIDA_CND_REMETENTE_DE     NUMBER(1),
    CTE_VALIDA_CND_DESTINATARIO_DE  NUMBER(1),
    OBRIGATORIO_MOTORISTA_CTE       NUMBER(1),
    VALIDA_SEGURO_MOTORISTA         NUMBER(1),
    CTE_CCE_CONDICAO_USO            VARCHAR2(1000),
    DIAS_ALERTA_VECTO_SEGURO        NUMBER(4),
    -- 1 or null: the company may issue in FS-DA contingency.
    PERMITE_CONTIGENCIA_FSDA        NUMBER(1),
    NAO_ENVIAR_TRANSP_OP_INTERMUN   NUMBER(1),
    -- The series of the company's NFS-es.
    SERIE_NFSE                      VARCHAR2(5),
    -- Cancelling an NF-e of reader-shipped boxes: a closed reception required; receptions made automatically.
    EXIGE_RECEPCAO_CANCELAMENTO     NUMBER(1),
    REALIZA_RECEPCAO_AUTO           NUMBER(1),
    -- NF-e issue: 1 electronic, 0 paper invoices; the cancelled stamp and PDF printing of the
    -- DANFE; the trip monitoring (with LAYOUT_INTEGRACAO 'R') and traceability integrations.
    UTILIZA_NFE                     NUMBER(1),
    NFE_TARJA_CANCELADA             NUMBER(1),
    IMPRIME_DOCUMENTO_PDF           NUMBER(1),
    UTILIZA_MONITORAMENTO_VIAGEM    NUMBER(1),
    LAYOUT_INTEGRACAO               VARCHAR2(1),
    INTEGRA_SAFE_TRACE              NUMBER(1),
    -- The auto text (notification process 7) of the shipping-file e-mails.
    ID_AUTO_TEXTO_EXPED_FAT_EMAIL   NUMBER(10),
    -- The contract model printed with CT-es of subcontracted trips.
    ID_MODELO_DOCUMENTO_CONTRATO    NUMBER(10),
    -- Sanitary certificates and transit guides: defaults of the print dialog, and 1 when the forms carry the company's own data.
    SERIE_CERTIFICADO             NUMBER(4),
    GRAUS_CERTIFICADO             NUMBER(4),
    VIAS_CERTIFICADO              NUMBER(2),
    INFORMAR_NUMERO_SIF           NUMBER(1),
    IMPRIME_DADOS_CERTIFICADO     NUMBER(1),
    CODIGO_EMPRESA_CERTIFICADO    VARCHAR2(20),
    -- Delivery receipts: 1 prints the payment receipt under them, and the traceability annex.
    IMPRIME_RECIBO_PGTO_ENTREGA   NUMBER(1),
    IMP_RASTREAB_COMPROV_ENTREGA  NUMBER(1),
    -- 1: the freight letter prints the issuer's header only on transport contracts (CIOT).
    RETIRAR_CABECALHO_CARTA_FRETE   NUMBER(1),
    -- The document model of the commitment term of loading lists.
    ID_DOCUMENTO_TERMO_COMPROMISSO  NUMBER(10),
    -- 1: the documents of a loading list list its customers' delivery stubs still missing after
    -- CANHOTO_PENDENTE_DIAS days.
    IMPRIME_CANHOTO_PENDENTE_FAT    NUMBER(1),
    CANHOTO_PENDENTE_DIAS           NUMBER(4),
    -- Boletos: the least value issued, the fee added, and 1 to print the abatement of the title's
    -- instructions.
    VALOR_MINIMO_BOLETO            NUMBER(15,2),
    TAXA_ADICIONAL                 NUMBER(15,2),
    DESCONTO_ABATIMENTO_BOLETO     NUMBER(1),
    -- The trip-monitoring service: its address, login, cancellation reason code, and what every trip carries.
    WEB_SERVICE_URL                 VARCHAR2(200),
    WEB_SERVICE_USUARIO             VARCHAR2(60),
    WEB_SERVICE_SENHA               VARCHAR2(60),
    WEB_SERVICE_HOST                VARCHAR2(200),
    CAMINHO_EXPORTACAO_XML          VARCHAR2(200),
    CODIGO_CANCELAMENTO             VARCHAR2(20),
    TEMPERATURA_MINIMA              NUMBER(4),
    TEMPERATURA_MAXIMA              NUMBER(4),
    TIPO_MONITORAMENTO              VARCHAR2(20),
    -- The meat-traceability service: address, login, who is told of a failed sending and with which text.
    URL_SAFE_TRACE                  VARCHAR2(200),
    USUARIO_SAFE_TRACE              VARCHAR2(60),
    SENHA_SAFE_TRACE                VARCHAR2(60),
    DESTINATARIO_SAFE_TRACE         VARCHAR2(200),
    ID_AUTO_TEXTO_SAFE_TRACE        NUMBER(10),
    -- Follow-up comments of receivable titles: 1 lets the author delete his own, and listed
    -- collection users (PARAMETROS_USUARIO_COBRANCA) delete those of others.
    BO_PERMITE_USUARIO_EXCLUIR      NUMBER(1),
    BO_PERMITE_OUTROS_EXCLUIR       NUMBER(1),
    -- Order typing: the company's order sequence, how categories and representatives are offered, per-company price tables, billing criteria.
    SQ_PEDIDO  VARCHAR2(60),
    FILTRO_CATEGORIA_PEDIDO  NUMBER(1),
    FILTRO_DIGITACAO_PEDIDO  VARCHAR2(1),
    TABELA_PRECO_DESCENTRALIZADA  NUMBER(1),
    HABILITA_CRITERIO_FATURAMENTO  NUMBER(1),
    -- The margin over an order's value that a card checkout pre-authorises (percent).
    PERCENTUAL_PRE_AUTORIZACAO      NUMBER(7,4),
    -- The collection instruction that withdraws a title from the bank.
    CODIGO_INSTRUCAO_CANCELAMENTO   NUMBER(10)
);
